/*
 * Turns a type_info name into its source spelling by demangling it through the C++ ABI call on GCC
 * and Clang; elsewhere the raw name is returned.
 */
#include "platform/TypeName.h"

#if defined(__GNUG__) || defined(__clang__)
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#endif

QString readableTypeName(const std::type_info& type) {
    const char* raw = type.name();
#if defined(__GNUG__) || defined(__clang__)
    int status = 0;
    // The demangled buffer is allocated with malloc, so the unique_ptr frees it with std::free;
    // status 0 alone marks success.
    const std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(raw, nullptr, nullptr, &status), std::free);
    if (status == 0 && demangled)
        return QString::fromLatin1(demangled.get());
#endif
    return QString::fromLatin1(raw);
}
