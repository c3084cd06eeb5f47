#pragma once

#include <QString>

#include <functional>

// Merges a settings template into a settings file by the rule "a value changes only when the new
// one is greater". For every section and key of the template, in the template's order (sections
// and keys match without regard to case; blanks around values do not count):
// - a key that is missing or empty in the destination takes the template's value
//   ("Criou <seção>\<chave> = <valor>");
// - when both values hold a ".", they are compared as versions (CompareVersion) and the template's
//   value is written when it is the greater ("Atualizou versão <seção>\<chave>: <antigo> ->
//   <novo>");
// - when both are numbers (TryParseFloatAny), the greater template number is written
//   ("Atualizou num ...", the two numbers in the Brazilian format);
// - otherwise the texts are compared without regard to case in Brazilian collation order and the
//   template's value is written when it sorts after ("Atualizou txt ...").
// Keys and sections only the destination has stay as they are. The destination is written once,
// as a whole, and only when something changed; a failure leaves it as it was.
//
// Returns whether the destination was changed and saved. Throws Error "Arquivo de origem não
// encontrado: <origem>" when the template is missing, "Arquivo de destino não encontrado:
// <destino>" when the destination is missing and criarDestino is false (with criarDestino a
// missing destination is made from the template), and Error when a file cannot be written.
// log, when given, receives each line above.
bool AtualizarINISeMaior(const QString& origem, const QString& destino, bool criarDestino,
                         const std::function<void(const QString&)>& log = {});
