#pragma once
// A login page in Chromium on the test's X server or Wayland compositor: a name field (focused
// on load) and a password field, whose contents the page shows in its title as hex of their
// UTF-8 bytes, together with whether the form was submitted. On X11 the browser's window title
// is read with xprop; on Wayland, where no client sees another's window, the page's title is
// read through the browser's debugging port on loopback. Everything the browser writes stays in
// a scratch folder that goes with the object.
#include "scratchdir.h"
#include "testchromium.h"
#include "typingcheck.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <arpa/inet.h>
#include <filesystem>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace ravelo {

// True when a regular file below the folder (other than ones named `skip`) holds one of the
// byte strings. A missing folder holds nothing.
inline bool FolderHolds(const std::filesystem::path& folder, const std::vector<std::string>& texts,
                        const std::string& skip = "") {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->path().filename() == skip) continue;
        const std::string bytes = ReadFile(it->path());
        for (const std::string& text : texts)
            if (!text.empty() && bytes.find(text) != std::string::npos) return true;
    }
    return false;
}

class TChromiumLogin {
public:
    struct TFields {
        std::string Name, Password; // UTF-8
        bool Submitted = false;
    };

    enum class TDisplay { X11, Wayland };

    explicit TChromiumLogin(TDisplay display = TDisplay::X11) : FDisplay(display) {
        const std::filesystem::path page = FDir.Path() / "login.html";
        WriteFile(page, Page);
        QStringList args{"--incognito"};
        if (display == TDisplay::X11)
            args << "--ozone-platform=x11"
                 << "--window-position=0,0";
        else // the port goes to DevToolsActivePort in the profile
            args << "--ozone-platform=wayland"
                 << "--remote-debugging-port=0";
        StartTestChromium(FBrowser, FDir, args, "file://" + QString::fromStdString(page.string()));
    }
    ~TChromiumLogin() { Stop(); }
    TChromiumLogin(const TChromiumLogin&) = delete;
    TChromiumLogin& operator=(const TChromiumLogin&) = delete;

    // True once the browser's window shows the page with both fields empty.
    bool WaitReady(int milliseconds = 60000) {
        QElapsedTimer clock;
        clock.start();
        while (FDisplay == TDisplay::Wayland && clock.elapsed() < milliseconds) {
            const auto fields = Read();
            if (fields && fields->Name.empty() && fields->Password.empty()) return true;
            QThread::msleep(100);
        }
        while (clock.elapsed() < milliseconds) {
            for (const QByteArray& id :
                 Capture("xdotool", {"search", "--onlyvisible", "--class", "chromium"})
                     .split('\n')) {
                if (id.isEmpty()) continue;
                FWindow = id;
                const auto fields = Read();
                if (fields && fields->Name.empty() && fields->Password.empty()) return true;
            }
            QThread::msleep(100);
        }
        FWindow.clear();
        return false;
    }

    // What the page's title says now; nullopt when it shows no fields.
    std::optional<TFields> Read() {
        QByteArray title;
        if (FDisplay == TDisplay::Wayland) {
            title = PageTitle();
        } else if (!FWindow.isEmpty()) {
            const QByteArray line = Capture("xprop", {"-id", FWindow, "_NET_WM_NAME"});
            const int start = line.indexOf("\"F:");
            if (start >= 0) title = line.mid(start + 1);
        }
        if (!title.startsWith("F:")) return std::nullopt;
        const QList<QByteArray> parts = title.split(':');
        if (parts.size() < 5 || !parts[4].startsWith("E")) return std::nullopt;
        return TFields{QByteArray::fromHex(parts[1]).toStdString(),
                       QByteArray::fromHex(parts[2]).toStdString(), parts[3] == "1"};
    }

    const QByteArray& Window() const { return FWindow; }

    void Stop() { StopTestChromium(FBrowser); }

    // True when a file the browser wrote holds the text, as it is or as the page's hex.
    bool ProfileHolds(const std::string& text) const {
        return FolderHolds(FDir.Path(),
                           {text, QByteArray::fromStdString(text).toHex().toStdString()},
                           "login.html");
    }

private:
    // A plain HTTP request on loopback; the whole answer, headers included.
    static QByteArray HttpGet(int port, const char* path) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return {};
        sockaddr_in to{};
        to.sin_family = AF_INET;
        to.sin_port = htons(static_cast<std::uint16_t>(port));
        to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        const timeval bound{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
        QByteArray reply;
        if (::connect(fd, reinterpret_cast<const sockaddr*>(&to), sizeof to) == 0) {
            const QByteArray request = QByteArray("GET ") + path +
                                       " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
            if (::write(fd, request.data(), request.size()) == request.size()) {
                char buffer[4096];
                for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
                    reply.append(buffer, static_cast<qsizetype>(n));
            }
        }
        ::close(fd);
        return reply;
    }

    // The login page's title as the browser's debugging port lists it; empty until it does.
    QByteArray PageTitle() {
        if (!FPort) {
            const std::string active = ReadFile(FDir.File("profile") + "/DevToolsActivePort");
            FPort = std::atoi(active.c_str());
            if (!FPort) return {};
        }
        const QByteArray reply = HttpGet(FPort, "/json/list");
        const QJsonArray targets =
            QJsonDocument::fromJson(reply.mid(reply.indexOf("\r\n\r\n") + 4)).array();
        for (const QJsonValue& t : targets)
            if (t["type"].toString() == "page" && t["url"].toString().endsWith("login.html"))
                return t["title"].toString().toUtf8();
        return {};
    }

    static constexpr const char* Page = R"(<!doctype html>
<html><head><meta charset="utf-8"><title>login</title></head>
<body>
<form id="form" action="about:blank">
<input id="name" name="name" autofocus autocomplete="off">
<input id="password" name="password" type="password" autocomplete="off">
<button type="submit">Login</button>
</form>
<script>
let submitted = 0;
const hex = s => Array.from(new TextEncoder().encode(s), b => b.toString(16).padStart(2, '0')).join('');
const field = id => document.getElementById(id);
function show() {
  document.title = 'F:' + hex(field('name').value) + ':' + hex(field('password').value) + ':' + submitted + ':E';
}
field('form').addEventListener('submit', e => { submitted = 1; e.preventDefault(); show(); });
field('name').addEventListener('input', show);
field('password').addEventListener('input', show);
show();
</script>
</body></html>
)";

    TDisplay FDisplay;
    int FPort = 0;
    TScratchDir FDir{"ravelo-browser"};
    QProcess FBrowser;
    QByteArray FWindow;
};

} // namespace ravelo
