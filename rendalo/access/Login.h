#pragma once

#include <QString>

class TDM;

// What a login attempt came to.
struct LoginCheck {
    enum class Outcome { Accepted, Refused };
    Outcome outcome = Outcome::Refused;
    // The user's permission level (AUTONOMIA, possibly empty) when accepted.
    QString level;

    bool accepted() const { return outcome == Outcome::Accepted; }
};

// Checks a user name and a typed password against TB_USUARIO: a row with that name and the
// password in its scrambled form. Names and passwords are compared exactly as given, case
// included (the login window upper-cases both as they are typed). An unknown name and a wrong
// password are both refused alike. An accepted user is marked as logged in (LOGADO "S") before
// the answer comes back, so that an accepted login has been recorded. Database errors throw,
// before anything is accepted.
LoginCheck checkLogin(TDM& dm, const QString& name, const QString& password);

// The default user's name and password (before scrambling): the same in every installation.
QString defaultUserName();
QString defaultUserPassword();

// Adds the default user (name and sector ADMIN, the default password scrambled, LOGADO "N", no
// level) when no user of that name exists; a user of that name is left as it is. Throws what the
// database throws.
void ensureDefaultUser(TDM& dm);
