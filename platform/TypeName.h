#pragma once

#include <QString>

#include <typeinfo>

// The name of a type as its source writes it ("std::runtime_error"), for messages that name
// the class of an error. Where the compiler gives no way to read its own names back, the name
// it keeps is returned as it is.
QString readableTypeName(const std::type_info& type);
