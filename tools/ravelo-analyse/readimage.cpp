#include "readimage.h"

#include "board/puzzletext.h"
#include "picturefile.h"

#include <QCoreApplication>
#include <QFile>
#include <iostream>

using namespace ravelo;

namespace {

// Why a file gave no puzzle, in the tool's words.
std::string Reason(const TPictureFileRead& read) {
    switch (read.Problem) {
    case TPictureProblem::None:
        return {};
    case TPictureProblem::NoPuzzle:
        return "no puzzle read: " + read.Read.Error;
    case TPictureProblem::Unreadable:
        return "cannot read it: " + read.Detail.toStdString();
    case TPictureProblem::NotAPicture:
        return "neither a picture nor a PDF file";
    case TPictureProblem::Damaged:
        return "damaged or of a format that cannot be read";
    case TPictureProblem::TooLarge:
        return "more than " + std::to_string(MaxPicturePixels) + " pixels";
    case TPictureProblem::Locked:
        return "the PDF file needs a password";
    case TPictureProblem::NoSuchPage:
        return "no page " + std::to_string(read.Page) + " (the PDF file has " +
               std::to_string(read.Pages) + ")";
    case TPictureProblem::PdfUnavailable:
        return "cannot draw its pages: ravelo-pdfpage " +
               (read.Detail.isEmpty() ? std::string("is missing")
                                      : "failed (" + read.Detail.toStdString() + ")");
    }
    return {};
}

} // namespace

int ReadImages(int argc, char** argv, const std::vector<std::string>& files, int page) {
    // For the folder of the PDF helper and Qt's picture format plugins.
    QCoreApplication application(argc, argv);
    int status = 0;
    for (const std::string& file : files) {
        if (file == "-") {
            std::cerr << "ravelo-analyse: --read-image reads files, not standard input\n";
            status = 2;
            continue;
        }
        const TPictureFileRead read =
            ReadPictureFile(QFile::decodeName(file.c_str()), ReadPuzzlePicture, page);
        if (read.Problem != TPictureProblem::None) {
            std::cerr << "ravelo-analyse: " << file << ": " << Reason(read) << "\n";
            if (read.Problem != TPictureProblem::NoPuzzle)
                status = 2;
            else if (status == 0)
                status = 1;
            continue;
        }
        std::cout << DigitsLine(read.Read.Digits) << std::endl;
    }
    if (!std::cout) {
        std::cerr << "ravelo-analyse: cannot write the results\n";
        return 2;
    }
    return status;
}
