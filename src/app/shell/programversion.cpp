#include "shell/programversion.h"
#include "ravelo_version.h"

namespace ravelo {

TVersionInfo ProgramVersion() {
    TVersionInfo v;
    v.CompanyName = QString::fromUtf8(version::CompanyName);
    v.FileDescription = QString::fromUtf8(version::FileDescription);
    v.FileVersion = QString::fromUtf8(version::FileVersion);
    v.InternalName = QString::fromUtf8(version::InternalName);
    v.LegalCopyright = QString::fromUtf8(version::LegalCopyright);
    v.LegalTradeMarks = QString::fromUtf8(version::LegalTradeMarks);
    v.OriginalFilename = QString::fromUtf8(version::OriginalFilename);
    v.ProductName = QString::fromUtf8(version::ProductName);
    v.ProductVersion = QString::fromUtf8(version::ProductVersion);
    v.Comments = QString::fromUtf8(version::Comments);
    return v;
}

} // namespace ravelo
