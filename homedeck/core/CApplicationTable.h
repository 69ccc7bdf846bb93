// Homedeck's application table: 28 rows, one per application type 0..27, and a terminating
// row. It is built once; only the model profile rewrites the navigation executable and the
// navigation manual, once at start-up.
#pragma once

#include "core/AppRow.h"

#include <array>

class CApplicationTable {
public:
    CApplicationTable();

    // The row of a type. A type outside 0..27 answers the terminating row (type -1, empty
    // path and title), so a stray type can neither start nor find a program.
    const AppRow& GetExcutionInfo(unsigned uiAppType) const;

    void SetNaviExecutable(const char* exePath);
    void SetNaviManual(const char* manualPath);

private:
    static AppRow MakeRow(unsigned type);

    std::array<AppRow, 29> m_rows;
};
