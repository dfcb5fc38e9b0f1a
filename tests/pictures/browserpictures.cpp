// The puzzles as web pages show them: tables in several styles on one page, rendered by a
// headless Chromium in a single screenshot and cut into one picture per table.
#include "pictureset.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <fstream>
#include <stdexcept>
#include <unistd.h>

namespace ravelo {

namespace {

constexpr int kSlot = 680; // each table's part of the page, square
constexpr int kColumns = 4;

struct TTableOptions {
    std::string Attributes;     // of the table element
    std::string CellAttributes; // of each td
    bool Pencil = false;        // open cells show the digits their units leave
    std::string GivenWrap[2];   // around a given digit, for pages styled without CSS
};

// The digits no given of the cell's row, column or box holds.
std::string Allowed(const std::string& truth, int cell) {
    const int r = cell / 9, c = cell % 9;
    bool seen[10] = {};
    for (int i = 0; i < 81; ++i) {
        const int ri = i / 9, ci = i % 9;
        if ((ri == r || ci == c || (ri / 3 == r / 3 && ci / 3 == c / 3)) && truth[i] != '.')
            seen[truth[i] - '0'] = true;
    }
    std::string digits;
    for (int d = 1; d <= 9; ++d) digits += seen[d] ? ' ' : char('0' + d);
    return digits;
}

// Each cell carries the classes a style may hang borders and shades on: g (a given), r3 and b3
// (a box edge to the right or below), alt (a box of the second shade), dg (on a diagonal).
std::string Table(const std::string& truth, const TTableOptions& o) {
    std::string html = "<table " + o.Attributes + ">";
    for (int r = 0; r < 9; ++r) {
        html += "<tr>";
        for (int c = 0; c < 9; ++c) {
            const char digit = truth[static_cast<size_t>(r * 9 + c)];
            std::string cls;
            if (digit != '.') cls += " g";
            if (c % 3 == 2 && c < 8) cls += " r3";
            if (r % 3 == 2 && r < 8) cls += " b3";
            if ((r / 3 + c / 3) % 2 == 1) cls += " alt";
            if (r == c || r + c == 8) cls += " dg";
            html += "<td class=\"" + cls + "\"" + o.CellAttributes + ">";
            if (digit != '.') {
                html += o.GivenWrap[0] + digit + o.GivenWrap[1];
            } else if (o.Pencil) {
                const std::string allowed = Allowed(truth, r * 9 + c);
                html += "<div class=\"pm\">";
                for (const char d : allowed)
                    html += d == ' ' ? std::string("<span>&nbsp;</span>")
                                     : std::string("<span>") + d + "</span>";
                html += "</div>";
            } else {
                html += "&nbsp;";
            }
            html += "</td>";
        }
        html += "</tr>";
    }
    return html + "</table>";
}

// A table whose lines are all CSS: thin cell lines and thick box lines in the given colours.
std::string LinesCss(const std::string& slot, int cell, const std::string& thin,
                     const std::string& thick, const std::string& font) {
    const std::string s = "#" + slot + " ";
    const std::string px = std::to_string(cell) + "px";
    return s + "table{border-collapse:collapse;border:" + thick + "}" + s + "td{width:" + px +
           ";height:" + px + ";padding:0;text-align:center;vertical-align:middle;border:" + thin +
           ";font:" + font + "}" + s + "td.r3{border-right:" + thick + "}" + s +
           "td.b3{border-bottom:" + thick + "}";
}

struct TStyle {
    const char* Name;
    int Cell;
    bool Cross;
    // The slot's CSS and its content around the table.
    std::string (*Make)(const std::string& slot, const std::string& truth, std::string& css);
};

const char* const kJapaneseText =
    "毎週金曜日に新しい問題を掲載しています。空いているマスに1から9までの数字を入れ、"
    "縦の列、横の行、太線で囲まれた3×3のブロックのどれにも同じ数字が入らないようにしてください。";

const TStyle kStyles[] = {
    {"plain", 40, false,
     [](const std::string& slot, const std::string& truth, std::string& css) {
         css += LinesCss(slot, 40, "1px solid #000", "3px solid #000",
                         "26px 'Liberation Sans',sans-serif");
         return "<div style=\"margin:40px\">" + Table(truth, {}) + "</div>";
     }},
    {"shaded-serif", 44, false,
     [](const std::string& slot, const std::string& truth, std::string& css) {
         css += LinesCss(slot, 44, "1px solid #888", "2px solid #222",
                         "28px 'Liberation Serif',serif");
         css += "#" + slot + " td.alt{background:#d9d9d9}";
         return "<div style=\"margin:60px 30px\">" + Table(truth, {}) + "</div>";
     }},
    {"blue-givens", 36, false,
     [](const std::string& slot, const std::string& truth, std::string& css) {
         css += LinesCss(slot, 36, "1px solid #444", "3px solid #333",
                         "22px 'DejaVu Sans',sans-serif");
         css += "#" + slot + " td.g{color:#1a4fd0}";
         return "<div style=\"margin:90px 120px\">" + Table(truth, {}) + "</div>";
     }},
    {"red-mono", 48, false,
     [](const std::string& slot, const std::string& truth, std::string& css) {
         css += LinesCss(slot, 48, "1px solid #555", "3px solid #000",
                         "30px 'Liberation Mono',monospace");
         css += "#" + slot + " td.g{color:#c00000}";
         return "<div style=\"margin:20px\">" + Table(truth, {}) + "</div>";
     }},
    {"bold", 34, false,
     [](const std::string& slot, const std::string& truth, std::string& css) {
         css += LinesCss(slot, 34, "1px solid #222", "4px solid #000",
                         "900 24px 'Liberation Sans',sans-serif");
         return "<div style=\"margin:150px 90px\">" + Table(truth, {}) + "</div>";
     }},
    {"html-borders", 41, false,
     [](const std::string&, const std::string& truth, std::string&) {
         // An old page: lines and sizes by attributes alone, no box lines.
         TTableOptions o;
         o.Attributes = "border=\"1\" cellspacing=\"0\" cellpadding=\"4\"";
         o.CellAttributes = " width=\"32\" height=\"32\" align=\"center\"";
         o.GivenWrap[0] = "<font size=\"5\" face=\"Times New Roman\">";
         o.GivenWrap[1] = "</font>";
         return "<div style=\"margin:50px\"><p>Puzzle of the day:</p>" + Table(truth, o) + "</div>";
     }},
    {"page-text", 30, false,
     [](const std::string& slot, const std::string& truth, std::string& css) {
         css +=
             LinesCss(slot, 30, "1px solid #333", "2px solid #000", "18px 'IPAGothic',sans-serif");
         css += "#" + slot + " table{float:left;margin:6px 18px 10px 0}" + "#" + slot +
                " .page{padding:20px;font:14px/1.6 'IPAGothic',sans-serif;color:#222}";
         return std::string("<div class=\"page\"><h2>今週のナンプレ 第12回</h2><p>") +
                kJapaneseText + "</p>" + Table(truth, {}) + "<p>" + kJapaneseText + "</p><p>" +
                kJapaneseText +
                "</p><p>応募締切：6月30日（必着）。正解者の中から抽選で3名様に"
                "図書カードをお送りします。</p><p>" +
                kJapaneseText + "</p></div>";
     }},
    {"pencil", 60, false,
     [](const std::string& slot, const std::string& truth, std::string& css) {
         css += LinesCss(slot, 60, "1px solid #666", "3px solid #111",
                         "36px 'Liberation Sans',sans-serif");
         css += "#" + slot + " .pm{display:grid;grid-template:repeat(3,18px)/repeat(3,1fr);" +
                "width:54px;margin:auto;font:11px/18px 'DejaVu Sans',sans-serif;color:#666}";
         TTableOptions o;
         o.Pencil = true;
         return "<div style=\"margin:30px\">" + Table(truth, o) + "</div>";
     }},
    {"cross-svg", 42, true,
     [](const std::string& slot, const std::string& truth, std::string& css) {
         css += LinesCss(slot, 42, "1px solid #444", "3px solid #000",
                         "26px 'Liberation Sans',sans-serif");
         css += "#" + slot + " .wrap{position:relative;display:inline-block;margin:60px}" + "#" +
                slot + " svg{position:absolute;left:0;top:0;width:100%;height:100%}";
         return "<div class=\"wrap\">" + Table(truth, {}) +
                "<svg viewBox=\"0 0 100 100\" preserveAspectRatio=\"none\">"
                "<line x1=\"0\" y1=\"0\" x2=\"100\" y2=\"100\" stroke=\"#d33\" "
                "stroke-width=\"2\" vector-effect=\"non-scaling-stroke\"/>"
                "<line x1=\"100\" y1=\"0\" x2=\"0\" y2=\"100\" stroke=\"#d33\" "
                "stroke-width=\"2\" vector-effect=\"non-scaling-stroke\"/></svg></div>";
     }},
    {"light-lines", 38, false,
     [](const std::string& slot, const std::string& truth, std::string& css) {
         css += LinesCss(slot, 38, "1px solid #aaa", "2px solid #555", "24px 'DejaVu Serif',serif");
         css += "#" + slot + " td.g{color:#333}";
         return "<div style=\"margin:110px 70px\">" + Table(truth, {}) + "</div>";
     }},
    {"card", 46, false,
     [](const std::string& slot, const std::string& truth, std::string& css) {
         css += LinesCss(slot, 46, "1px solid #cfd6e0", "2px solid #6b7a90",
                         "26px 'Lato','Liberation Sans',sans-serif");
         css += "#" + slot + "{background:#eef2f7}" + "#" + slot +
                " .card{margin:24px;padding:20px;background:#fff;border-radius:12px;"
                "box-shadow:0 4px 14px rgba(0,0,0,.18);display:inline-block;"
                "font:15px 'Lato',sans-serif;color:#1f2937}" +
                "#" + slot + " td{color:#1f2937}" + "#" + slot +
                " button{margin:14px 8px 0 0;padding:6px 14px}";
         return "<div class=\"card\"><div>Puzzle #4127 &middot; Medium</div><br>" +
                Table(truth, {}) + "<button>New game</button><button>Hint</button></div>";
     }},
    {"cross-shaded", 40, true,
     [](const std::string& slot, const std::string& truth, std::string& css) {
         css += LinesCss(slot, 40, "1px solid #555", "3px solid #000",
                         "24px 'Liberation Sans',sans-serif");
         css += "#" + slot + " td.dg{background:#fde9b0}";
         return "<div style=\"margin:70px 40px\"><b>クロスナンプレ</b>（対角線にも1〜9）<br><br>" +
                Table(truth, {}) + "</div>";
     }},
};

} // namespace

std::string AddBrowserPictures(std::vector<TBasePicture>& bases, const std::string& scratch) {
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        return "chromium is missing: no browser pictures";
    std::vector<TSamplePuzzle> plain, cross;
    for (const TSamplePuzzle& p : SamplePuzzles()) (p.Cross ? cross : plain).push_back(p);

    // Every style once, and the first four again with other puzzles.
    struct TTable {
        const TStyle* Style;
        std::string Truth;
    };
    std::vector<TTable> tables;
    const size_t styles = std::size(kStyles);
    for (size_t i = 0; i < styles + 4; ++i) {
        const TStyle& style = kStyles[i % styles];
        const std::vector<TSamplePuzzle>& from = style.Cross ? cross : plain;
        tables.push_back({&style, TruthOf(from[(i * 5 + 2) % from.size()].Line)});
    }

    std::string css =
        "body{margin:0;background:#fff}.slot{position:absolute;width:" + std::to_string(kSlot) +
        "px;height:" + std::to_string(kSlot) + "px;overflow:hidden;background:#fff}";
    std::string body;
    for (size_t i = 0; i < tables.size(); ++i) {
        const std::string id = "s" + std::to_string(i);
        const std::string content = tables[i].Style->Make(id, tables[i].Truth, css);
        body += "<div class=\"slot\" id=\"" + id +
                "\" style=\"left:" + std::to_string(static_cast<int>(i) % kColumns * kSlot) +
                "px;top:" + std::to_string(static_cast<int>(i) / kColumns * kSlot) + "px\">" +
                content + "</div>";
    }
    const std::string page = scratch + "/tables.html";
    std::ofstream(page) << "<!doctype html><html><head><meta charset=\"utf-8\"><style>" << css
                        << "</style></head><body>" << body << "</body></html>";

    const int rows = (static_cast<int>(tables.size()) + kColumns - 1) / kColumns;
    const QString shot = QString::fromStdString(scratch + "/tables.png");
    QProcess browser;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", QString::fromStdString(scratch));
    browser.setProcessEnvironment(env);
    browser.setStandardOutputFile(QProcess::nullDevice());
    browser.setStandardErrorFile(QProcess::nullDevice());
    QStringList args{"--headless",
                     "--disable-gpu",
                     "--hide-scrollbars",
                     "--no-first-run",
                     "--force-device-scale-factor=1",
                     "--user-data-dir=" + QString::fromStdString(scratch + "/profile"),
                     QStringLiteral("--window-size=%1,%2").arg(kColumns * kSlot).arg(rows * kSlot),
                     "--screenshot=" + shot,
                     "file://" + QString::fromStdString(page)};
    if (::geteuid() == 0) args.prepend("--no-sandbox");
    browser.start(QStringLiteral("chromium"), args);
    if (!browser.waitForFinished(60000) || browser.exitCode() != 0)
        throw std::runtime_error("chromium did not take the screenshot");
    const QImage whole(shot);
    if (whole.isNull()) throw std::runtime_error("chromium left no screenshot");
    for (size_t i = 0; i < tables.size(); ++i) {
        const int x = static_cast<int>(i) % kColumns * kSlot;
        const int y = static_cast<int>(i) / kColumns * kSlot;
        bases.push_back({"browser", "browser_" + std::to_string(i) + "_" + tables[i].Style->Name,
                         tables[i].Truth,
                         whole.copy(x, y, kSlot, kSlot).convertToFormat(QImage::Format_RGB32),
                         static_cast<double>(tables[i].Style->Cell)});
    }
    return {};
}

} // namespace ravelo
