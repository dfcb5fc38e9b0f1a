#pragma once

#include <QString>

namespace ravelo {

// The ten version texts of the program, filled by the app from the header that the build
// generates from the project's version. Each field is named after its version key; texts
// are UTF-8 at their source.
//   CompanyName       the maker                       (not shown)
//   FileDescription   what the program is             (shown above the version line)
//   FileVersion       four dotted numbers a.b.c.d     (shown as "Version. a.b.c (Build d)")
//   InternalName      (not shown)
//   LegalCopyright    the copyright line              (shown)
//   LegalTradeMarks   (not shown)
//   OriginalFilename  (not shown)
//   ProductName       (shown on the first line of the version label)
//   ProductVersion    (not shown)
//   Comments          a backslash followed by n stands for a line break (shown)
struct TVersionInfo {
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTradeMarks;
    QString OriginalFilename;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
};

} // namespace ravelo
