// libsecret first: a Qt header included before it would break it (Qt's `signals` macro).
#include <libsecret/secret.h>

#include "libsecretstore.h"

#include "files/sjis.h"

#include <future>
#include <memory>
#include <system_error>
#include <thread>

namespace ravelo {
namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = TLibSecretStore::SchemaName;
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"catalogue", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"site", SECRET_SCHEMA_ATTRIBUTE_INTEGER};
        return s;
    }();
    return &schema;
}

// The store keeps text only (it drops a content type), so bytes that are no CP932 text (a
// hand-edited old catalogue) are kept in hexadecimal behind a mark that no typed password
// begins with.
constexpr std::string_view BytesMark = "\x01ravelo-bytes:";
const char Hex[] = "0123456789abcdef";

std::string ToHex(const std::string& bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        out += Hex[c >> 4];
        out += Hex[c & 15];
    }
    return out;
}

std::string FromHex(std::string_view hex) {
    auto digit = [](char c) { return static_cast<int>(std::string_view(Hex).find(c)); };
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        out += static_cast<char>(digit(hex[i]) * 16 + digit(hex[i + 1]));
    return out;
}

// D-Bus strings must be UTF-8; a path that is not (possible on Linux) gets a form that is, and
// that still tells two paths apart.
std::string CatalogueAttribute(const std::string& path) {
    if (g_utf8_validate(path.data(), static_cast<gssize>(path.size()), nullptr)) return path;
    return "hex:" + ToHex(path);
}

// Owns the attribute table of one call.
struct TAttributes {
    GHashTable* Table;
    explicit TAttributes(const TSecretKey& key)
        : Table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free)) {
        g_hash_table_insert(Table, g_strdup("catalogue"),
                            g_strdup(CatalogueAttribute(key.Catalogue).c_str()));
        g_hash_table_insert(Table, g_strdup("site"), g_strdup(std::to_string(key.SiteId).c_str()));
    }
    ~TAttributes() { g_hash_table_unref(Table); }
    TAttributes(const TAttributes&) = delete;
    TAttributes& operator=(const TAttributes&) = delete;
};

// Whatever went wrong (no bus, no provider, a dismissed prompt, a cancelled call), the store
// cannot serve this session. The error text is dropped: it is never shown with a secret.
TSecretResult Failed(GError* error) {
    g_clear_error(&error);
    return TSecretResult::Unavailable;
}

// One call in flight. Shared by the waiting caller and the thread, so a thread that outlives
// its caller's patience still finds it.
struct TCall {
    GCancellable* Cancel = g_cancellable_new();
    std::promise<TSecretResult> Done;
    ~TCall() { g_object_unref(Cancel); }
};

} // namespace

TLibSecretStore::TLibSecretStore(std::chrono::milliseconds bound) : FBound(bound) {}

TSecretResult TLibSecretStore::Run(std::function<TSecretResult(void*)> work) {
    if (FUnavailable) return TSecretResult::Unavailable;
    auto call = std::make_shared<TCall>();
    auto result = call->Done.get_future();
    std::thread worker;
    try {
        worker = std::thread([call, work = std::move(work)] {
            TSecretResult r = TSecretResult::Unavailable;
            try {
                r = work(call->Cancel);
            } catch (...) {
            }
            call->Done.set_value(r);
        });
    } catch (const std::system_error&) {
        FUnavailable = true; // no thread to be had: no store either
        return TSecretResult::Unavailable;
    }
    if (result.wait_for(FBound) != std::future_status::ready) {
        // Dismisses a prompt the call may have put up; the thread is left to end on its own.
        g_cancellable_cancel(call->Cancel);
        worker.detach();
        FUnavailable = true;
        return TSecretResult::Unavailable;
    }
    worker.join();
    const TSecretResult r = result.get();
    if (r == TSecretResult::Unavailable) FUnavailable = true;
    return r;
}

TSecretResult TLibSecretStore::Store(const TSecretKey& key, const std::string& label,
                                     const std::string& secret) {
    // Kept as UTF-8 text, readable in the desktop's password manager.
    std::string value;
    try {
        value = SjisToUtf8(secret);
    } catch (const TConversionError&) {
        value = std::string(BytesMark) + ToHex(secret);
    }
    std::string title;
    try {
        title = "Ravelo: " + SjisToUtf8(label);
    } catch (const TConversionError&) {
        title = "Ravelo: site " + std::to_string(key.SiteId);
    }
    return Run([key, title, value = std::move(value)](void* cancel) {
        TAttributes attributes(key);
        SecretValue* v =
            secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain");
        GError* error = nullptr;
        const gboolean ok = secret_service_store_sync(nullptr, Schema(), attributes.Table,
                                                      SECRET_COLLECTION_DEFAULT, title.c_str(), v,
                                                      static_cast<GCancellable*>(cancel), &error);
        secret_value_unref(v);
        return ok ? TSecretResult::Ok : Failed(error);
    });
}

TSecretResult TLibSecretStore::Fetch(const TSecretKey& key, std::string& secret) {
    secret.clear();
    auto found = std::make_shared<std::string>();
    const TSecretResult r = Run([key, found](void* cancel) {
        TAttributes attributes(key);
        GError* error = nullptr;
        SecretValue* v = secret_service_lookup_sync(nullptr, Schema(), attributes.Table,
                                                    static_cast<GCancellable*>(cancel), &error);
        if (error) return Failed(error);
        // A locked keyring answers this way too: nothing found, no error.
        if (!v) return TSecretResult::NotFound;
        gsize size = 0;
        const gchar* bytes = secret_value_get(v, &size);
        const std::string raw(bytes, size);
        TSecretResult r = TSecretResult::Ok;
        if (raw.starts_with(BytesMark)) {
            *found = FromHex(std::string_view(raw).substr(BytesMark.size()));
        } else {
            try {
                *found = Utf8ToSjis(raw);
            } catch (const TConversionError&) {
                // Not ours to type: a secret the program could not hold counts as none.
                r = TSecretResult::NotFound;
            }
        }
        secret_value_unref(v);
        return r;
    });
    if (r == TSecretResult::Ok) secret = *found;
    return r;
}

TSecretResult TLibSecretStore::Remove(const TSecretKey& key) {
    return Run([key](void* cancel) {
        TAttributes attributes(key);
        GError* error = nullptr;
        // False without an error means there was nothing to remove.
        secret_service_clear_sync(nullptr, Schema(), attributes.Table,
                                  static_cast<GCancellable*>(cancel), &error);
        return error ? Failed(error) : TSecretResult::Ok;
    });
}

} // namespace ravelo
