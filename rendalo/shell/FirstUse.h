#pragma once

class TDM;

// The first use of an installation: the assistant that leads a new user through the users
// register and the company data comes once, after the first successful login.
//
// Vizora.ini keeps the answer in section ASSISTENTE (key TEXTO): "s" once the installation is past
// its first use. It is written before the assistant shows, so that closing the assistant, or the
// program ending while it shows, never brings it back. An installation whose database already
// holds real data (a user besides the default ADMIN, the company's row, a revenue posting or an
// invoice) is no new one, even without the key: a workstation joining the books of a server, or
// an installation that was in use before the assistant came. It is marked alike and not greeted.
namespace firstuse {

// Whether the assistant is due now. When the key is not there yet, looks at the database and
// writes the key, whatever the answer, before answering. Throws when the database cannot be read
// or Vizora.ini cannot be written; the assistant is then not due (a key that cannot be written
// would bring it back at every start).
bool claim(TDM& dm);

// Records that the installation is past its first use. Throws when Vizora.ini cannot be written.
void markDone();

// Whether the database holds data of its own: a user other than the default one, a company row,
// a revenue posting or an invoice.
bool databaseInUse(TDM& dm);

} // namespace firstuse
