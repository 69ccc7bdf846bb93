// Registry paths. CE takes a sub-key written with a leading backslash ("\SOFTWARE\XLK") as the
// same key without it; desktop Windows refuses it (ERROR_BAD_PATHNAME). The layer drops the
// leading backslashes.
#include <ce/windows.h>

namespace {

LPCSTR WithoutLeadingBackslash(LPCSTR subKey)
{
    if (subKey == nullptr)
        return subKey;
    while (*subKey == '\\')
        ++subKey;
    return subKey;
}

}  // namespace

LONG RegOpenKeyEx(HKEY key, LPCSTR subKey, DWORD options, REGSAM desired, PHKEY result)
{
    return ::RegOpenKeyExA(key, WithoutLeadingBackslash(subKey), options, desired, result);
}

LONG RegCreateKeyEx(HKEY key, LPCSTR subKey, DWORD reserved, LPSTR className, DWORD options, REGSAM desired,
                    LPSECURITY_ATTRIBUTES attributes, PHKEY result, LPDWORD disposition)
{
    return ::RegCreateKeyExA(key, WithoutLeadingBackslash(subKey), reserved, className, options, desired,
                             attributes, result, disposition);
}

LONG RegDeleteKey(HKEY key, LPCSTR subKey)
{
    return ::RegDeleteKeyA(key, WithoutLeadingBackslash(subKey));
}
