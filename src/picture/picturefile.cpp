#include "picturefile.h"

#include "files/codepath.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <sys/resource.h>

namespace ravelo {

TGrayPicture GrayPicture(const QImage& image) {
    TGrayPicture gray;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    if (rgb.isNull()) return gray;
    gray.Width = rgb.width();
    gray.Height = rgb.height();
    gray.Pixels.resize(size_t(gray.Width) * size_t(gray.Height));
    uint8_t* out = gray.Pixels.data();
    for (int y = 0; y < rgb.height(); ++y) {
        const uchar* p = rgb.constScanLine(y);
        for (int x = 0; x < rgb.width(); ++x, p += 3)
            *out++ = static_cast<uint8_t>((299 * p[0] + 587 * p[1] + 114 * p[2]) / 1000);
    }
    return gray;
}

TPictureFileRead ReadPicture(const QImage& image, const TPictureReader& reader) {
    TPictureFileRead result;
    if (qint64(image.width()) * image.height() > MaxPicturePixels) {
        result.Problem = TPictureProblem::TooLarge;
        return result;
    }
    result.Read = reader(GrayPicture(image));
    if (!result.Read.Found) result.Problem = TPictureProblem::NoPuzzle;
    return result;
}

namespace {

TPictureFileRead Failed(TPictureProblem problem, const QString& detail = {}) {
    TPictureFileRead result;
    result.Problem = problem;
    result.Detail = detail;
    return result;
}

TPictureFileRead ReadImageFile(QImageReader& file, const TPictureReader& reader) {
    const QSize size = file.size();
    if (size.isValid() && qint64(size.width()) * size.height() > MaxPicturePixels)
        return Failed(TPictureProblem::TooLarge);
    QImage image;
    // Qt's own allocation bound refuses what the header did not tell.
    if (!file.read(&image)) return Failed(TPictureProblem::Damaged, file.errorString());
    return ReadPicture(image, reader);
}

// One page from the helper: its exit status and what it wrote.
struct THelperRun {
    int Status = -1; // -1: no normal exit
    QByteArray Out;
    QString Why;
};

THelperRun RunPdfHelper(const QString& helper, const QString& path, int page) {
    THelperRun run;
    QProcess process;
    // A file that asks for more than this is not a puzzle: refused, not the machine filled.
    // (A sanitizer's shadow memory needs more address space than any such bound.)
    process.setChildProcessModifier([] {
#if !defined(__SANITIZE_ADDRESS__)
        const rlimit memory{rlim_t(2) << 30, rlim_t(2) << 30};
        ::setrlimit(RLIMIT_AS, &memory);
#endif
        const rlimit cpu{60, 60};
        ::setrlimit(RLIMIT_CPU, &cpu);
    });
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(helper, {path, QString::number(page), QString::number(MaxPdfPagePixels)});
    if (!process.waitForStarted(5000)) {
        run.Why = process.errorString();
        return run;
    }
    // The window goes on painting meanwhile; the user's input waits.
    const QDeadlineTimer deadline(PdfPageMilliseconds);
    while (process.state() != QProcess::NotRunning && !deadline.hasExpired()) {
        process.waitForFinished(50);
        run.Out += process.readAllStandardOutput();
        if (QCoreApplication::instance())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    if (process.state() != QProcess::NotRunning) {
        process.kill();
        process.waitForFinished(5000);
        run.Why = QStringLiteral("timeout");
        return run;
    }
    run.Out += process.readAllStandardOutput();
    if (process.exitStatus() == QProcess::NormalExit)
        run.Status = process.exitCode();
    else
        run.Why = QStringLiteral("crashed");
    return run;
}

TPictureFileRead ReadPdfFile(const QString& path, const TPictureReader& reader, int page) {
    const QString helper = PdfHelperPath();
    if (helper.isEmpty()) return Failed(TPictureProblem::PdfUnavailable);
    TPictureFileRead result;
    const int first = page > 0 ? page : 1;
    for (int p = first; p == first || (page == 0 && p <= std::min(result.Pages, MaxPdfPages));
         ++p) {
        const THelperRun run = RunPdfHelper(helper, path, p);
        const int lineEnd = run.Out.indexOf('\n');
        if (run.Out.startsWith("PAGES ") && lineEnd > 0)
            result.Pages = run.Out.mid(6, lineEnd - 6).toInt();
        result.Page = p;
        switch (run.Status) {
        case 0:
            break;
        case 3:
            result.Problem = TPictureProblem::NoSuchPage;
            return result;
        case 4:
            result.Problem = TPictureProblem::Locked;
            return result;
        case 5:
            result.Problem = TPictureProblem::Damaged;
            return result;
        default:
            result.Problem = TPictureProblem::PdfUnavailable;
            result.Detail = run.Why.isEmpty() ? QString::number(run.Status) : run.Why;
            return result;
        }
        QImage image;
        if (!image.loadFromData(run.Out.mid(lineEnd + 1), "PPM")) {
            result.Problem = TPictureProblem::Damaged;
            return result;
        }
        const TPictureFileRead read = ReadPicture(image, reader);
        result.Problem = read.Problem;
        result.Read = read.Read;
        if (read.Problem == TPictureProblem::None || page > 0) return result;
    }
    return result;
}

} // namespace

TPictureFileRead ReadPictureFile(const QString& path, const TPictureReader& reader, int page) {
    QFile file(path);
    // A folder, a FIFO or a device: a FIFO would block the open until someone writes to it.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) return Failed(TPictureProblem::NotAPicture);
    if (!file.open(QIODevice::ReadOnly))
        return Failed(TPictureProblem::Unreadable, file.errorString());
    // A PDF file may start with a little rubbish before its header.
    if (file.peek(1024).contains("%PDF-")) {
        file.close();
        return ReadPdfFile(path, reader, page);
    }
    QImageReader image(&file);
    image.setDecideFormatFromContent(true);
    if (!image.canRead()) return Failed(TPictureProblem::NotAPicture);
    return ReadImageFile(image, reader);
}

QString PictureProblemText(const TPictureFileRead& read) {
    switch (read.Problem) {
    case TPictureProblem::None:
        return {};
    case TPictureProblem::NoPuzzle:
        return QString::fromStdString(read.Read.Error);
    case TPictureProblem::Unreadable:
        return QStringLiteral("ファイルを開けません（%1）。").arg(read.Detail);
    case TPictureProblem::NotAPicture:
        return QStringLiteral("画像ファイルでも PDF ファイルでもありません。");
    case TPictureProblem::Damaged:
        return QStringLiteral("ファイルが壊れているか、読めない形式です。");
    case TPictureProblem::TooLarge:
        return QStringLiteral("画像が大きすぎます（%1 万画素まで読めます）。")
            .arg(MaxPicturePixels / 10000);
    case TPictureProblem::Locked:
        return QStringLiteral("パスワードで保護された PDF ファイルは読めません。");
    case TPictureProblem::NoSuchPage:
        return QStringLiteral("PDF ファイルに %1 ページ目はありません（%2 ページです）。")
            .arg(read.Page)
            .arg(read.Pages);
    case TPictureProblem::PdfUnavailable:
        return QStringLiteral("PDF ファイルを読めませんでした（PDF を描くプログラム"
                              "ravelo-pdfpage が見つからないか、途中で止まりました）。");
    }
    return {};
}

QString PdfHelperPath() {
    for (const std::string& candidate :
         ProgramPartPaths(RAVELO_PDF_HELPER_FROM_BINDIR, RAVELO_PDF_HELPER_BUILD_DIR,
                          RAVELO_PDF_HELPER_INSTALL_DIR, "ravelo-pdfpage")) {
        const QString path = QFile::decodeName(candidate.c_str());
        if (QFileInfo(path).isExecutable() && TrustedCodeFile(candidate)) return path;
    }
    return {};
}

} // namespace ravelo
