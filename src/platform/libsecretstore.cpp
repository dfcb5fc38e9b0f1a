// libsecret first: a Qt header included before it would break it (Qt's `signals` macro).
#include <libsecret/secret.h>

#include "libsecretstore.h"

#include "files/sjis.h"

#include <future>
#include <map>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

namespace ravelo {
namespace {

const SecretSchema* Schema() {
    static const SecretSchema schema = [] {
        SecretSchema s{};
        s.name = TLibSecretStore::SchemaName;
        s.flags = SECRET_SCHEMA_NONE;
        s.attributes[0] = {"catalogue", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[1] = {"site", SECRET_SCHEMA_ATTRIBUTE_INTEGER};
        s.attributes[2] = {"name", SECRET_SCHEMA_ATTRIBUTE_STRING};
        s.attributes[3] = {"address", SECRET_SCHEMA_ATTRIBUTE_STRING};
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

// D-Bus strings must be UTF-8. A text that is not (a path on Linux may be any bytes; a name
// that does not come back the same way) is kept in hexadecimal behind a mark, so that each
// text has exactly one form and List gives back the very key that was stored.
constexpr std::string_view HexMark = "\x01hex:";

std::string Attribute(const std::string& text, bool sjis) {
    if (!text.starts_with(HexMark)) {
        if (!sjis && g_utf8_validate(text.data(), static_cast<gssize>(text.size()), nullptr))
            return text;
        if (sjis) {
            try {
                std::string utf8 = SjisToUtf8(text);
                if (Utf8ToSjis(utf8) == text) return utf8;
            } catch (const TConversionError&) {
            }
        }
    }
    return std::string(HexMark) + ToHex(text);
}

std::string FromAttribute(const std::string& value, bool sjis) {
    if (value.starts_with(HexMark)) return FromHex(std::string_view(value).substr(HexMark.size()));
    return sjis ? Utf8ToSjis(value) : value;
}

// The attributes of a key: catalogue and site, and for all but an earlier version's entries
// the site's name and address.
std::map<std::string, std::string> AttributesOf(const TSecretKey& key) {
    std::map<std::string, std::string> a{{"catalogue", Attribute(key.Catalogue, false)},
                                         {"site", std::to_string(key.SiteId)}};
    if (!key.Legacy) {
        a["name"] = Attribute(key.SiteName, true);
        a["address"] = Attribute(key.SiteUrl, true);
    }
    return a;
}

// Owns the attribute table of one call.
struct TAttributes {
    GHashTable* Table;
    explicit TAttributes(const std::map<std::string, std::string>& values)
        : Table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free)) {
        for (const auto& [name, value] : values)
            g_hash_table_insert(Table, g_strdup(name.c_str()), g_strdup(value.c_str()));
    }
    ~TAttributes() { g_hash_table_unref(Table); }
    TAttributes(const TAttributes&) = delete;
    TAttributes& operator=(const TAttributes&) = delete;
};

// An item's own attributes, without the schema name libsecret adds.
std::map<std::string, std::string> ItemAttributes(SecretItem* item) {
    std::map<std::string, std::string> out;
    GHashTable* table = secret_item_get_attributes(item);
    if (!table) return out;
    GHashTableIter it;
    gpointer k = nullptr, v = nullptr;
    g_hash_table_iter_init(&it, table);
    while (g_hash_table_iter_next(&it, &k, &v))
        if (std::string_view(static_cast<const char*>(k)) != "xdg:schema")
            out[static_cast<const char*>(k)] = static_cast<const char*>(v);
    g_hash_table_unref(table);
    return out;
}

enum class TOutcome { Ok, NotFound, Locked, Failed };

// The items whose attributes include these, locked ones too; Failed when the search failed.
TOutcome Search(const std::map<std::string, std::string>& attributes, GCancellable* cancel,
                GList*& items) {
    TAttributes table(attributes);
    GError* error = nullptr;
    items = secret_service_search_sync(nullptr, Schema(), table.Table, SECRET_SEARCH_ALL, cancel,
                                       &error);
    if (error) {
        g_clear_error(&error);
        return TOutcome::Failed;
    }
    return TOutcome::Ok;
}

void FreeItems(GList* items) {
    g_list_free_full(items, g_object_unref);
}

// Whatever went wrong (no bus, no provider, a dismissed prompt, a cancelled call), the store
// cannot serve this session. The error text is dropped: it is never shown with a secret.
TOutcome Failed(GError* error) {
    g_clear_error(&error);
    return TOutcome::Failed;
}

// One call in flight. Shared by the waiting caller and the thread, so a thread that outlives
// its caller's patience still finds it.
struct TCall {
    GCancellable* Cancel = g_cancellable_new();
    std::promise<TOutcome> Done;
    ~TCall() { g_object_unref(Cancel); }
};

} // namespace

TLibSecretStore::TLibSecretStore(std::chrono::milliseconds bound) : FBound(bound) {}

TSecretResult TLibSecretStore::Run(std::function<int(void*)> work) {
    if (FUnavailable) return TSecretResult::Unavailable;
    auto call = std::make_shared<TCall>();
    auto result = call->Done.get_future();
    std::thread worker;
    try {
        worker = std::thread([call, work = std::move(work)] {
            TOutcome r = TOutcome::Failed;
            try {
                r = static_cast<TOutcome>(work(call->Cancel));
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
    switch (result.get()) {
    case TOutcome::Ok:
        return TSecretResult::Ok;
    case TOutcome::NotFound:
        return TSecretResult::NotFound;
    case TOutcome::Locked:
        // The keyring may be unlocked later in the session: asked again then.
        return TSecretResult::Unavailable;
    case TOutcome::Failed:
        break;
    }
    FUnavailable = true;
    return TSecretResult::Unavailable;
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
        TAttributes attributes(AttributesOf(key));
        SecretValue* v =
            secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain");
        GError* error = nullptr;
        const gboolean ok = secret_service_store_sync(nullptr, Schema(), attributes.Table,
                                                      SECRET_COLLECTION_DEFAULT, title.c_str(), v,
                                                      static_cast<GCancellable*>(cancel), &error);
        secret_value_unref(v);
        return static_cast<int>(ok ? TOutcome::Ok : Failed(error));
    });
}

// The item of exactly this key: Ok with the item (a reference the caller drops), NotFound,
// Locked, or Failed.
TOutcome FindExact(const TSecretKey& key, GCancellable* cancel, SecretItem*& found) {
    found = nullptr;
    const auto wanted = AttributesOf(key);
    GList* items = nullptr;
    if (Search(wanted, cancel, items) == TOutcome::Failed) return TOutcome::Failed;
    TOutcome r = TOutcome::NotFound;
    for (GList* l = items; l; l = l->next) {
        auto* item = static_cast<SecretItem*>(l->data);
        // An earlier version's entry has fewer attributes and must not stand for a site's.
        if (ItemAttributes(item) != wanted) continue;
        if (secret_item_get_locked(item)) {
            r = TOutcome::Locked;
            continue;
        }
        found = static_cast<SecretItem*>(g_object_ref(item));
        r = TOutcome::Ok;
        break;
    }
    FreeItems(items);
    return r;
}

TSecretResult TLibSecretStore::Fetch(const TSecretKey& key, std::string& secret) {
    secret.clear();
    auto found = std::make_shared<std::string>();
    const TSecretResult r = Run([key, found](void* cancel) {
        auto* c = static_cast<GCancellable*>(cancel);
        SecretItem* item = nullptr;
        // A locked keyring's lookup answers "nothing" without an error: searched instead, a
        // locked entry shows, and the store says it cannot answer now.
        const TOutcome found_ = FindExact(key, c, item);
        if (found_ != TOutcome::Ok) return static_cast<int>(found_);
        GError* error = nullptr;
        const gboolean loaded = secret_item_load_secret_sync(item, c, &error);
        SecretValue* v = loaded ? secret_item_get_secret(item) : nullptr;
        g_object_unref(item);
        if (error) return static_cast<int>(Failed(error));
        if (!v) return static_cast<int>(TOutcome::Locked);
        gsize size = 0;
        const gchar* bytes = secret_value_get(v, &size);
        const std::string raw(bytes, size);
        TOutcome r = TOutcome::Ok;
        if (raw.starts_with(BytesMark)) {
            *found = FromHex(std::string_view(raw).substr(BytesMark.size()));
        } else {
            try {
                *found = Utf8ToSjis(raw);
            } catch (const TConversionError&) {
                // Not ours to type: a secret the program could not hold counts as none.
                r = TOutcome::NotFound;
            }
        }
        secret_value_unref(v);
        return static_cast<int>(r);
    });
    if (r == TSecretResult::Ok) secret = *found;
    return r;
}

TSecretResult TLibSecretStore::Remove(const TSecretKey& key) {
    return Run([key](void* cancel) {
        auto* c = static_cast<GCancellable*>(cancel);
        // Only the entry of exactly this key: a clear by attributes would also take the
        // entries whose attributes include these.
        for (;;) {
            SecretItem* item = nullptr;
            const TOutcome found = FindExact(key, c, item);
            if (found == TOutcome::NotFound) return static_cast<int>(TOutcome::Ok);
            if (found != TOutcome::Ok) return static_cast<int>(found);
            GError* error = nullptr;
            secret_item_delete_sync(item, c, &error);
            g_object_unref(item);
            if (error) return static_cast<int>(Failed(error));
        }
    });
}

TSecretResult TLibSecretStore::List(const std::string& catalogue, std::vector<TSecretKey>& keys) {
    keys.clear();
    auto found = std::make_shared<std::vector<TSecretKey>>();
    const TSecretResult r = Run([catalogue, found](void* cancel) {
        GList* items = nullptr;
        if (Search({{"catalogue", Attribute(catalogue, false)}}, static_cast<GCancellable*>(cancel),
                   items) == TOutcome::Failed)
            return static_cast<int>(TOutcome::Failed);
        for (GList* l = items; l; l = l->next) {
            auto* item = static_cast<SecretItem*>(l->data);
            if (secret_item_get_locked(item)) continue;
            const auto a = ItemAttributes(item);
            TSecretKey key;
            key.Catalogue = catalogue;
            try {
                key.SiteId = static_cast<int32_t>(std::stol(a.at("site")));
                key.Legacy = !a.count("name") || !a.count("address");
                if (!key.Legacy) {
                    key.SiteName = FromAttribute(a.at("name"), true);
                    key.SiteUrl = FromAttribute(a.at("address"), true);
                }
            } catch (const std::exception&) {
                continue; // not an entry this program wrote
            }
            if (AttributesOf(key) == a) found->push_back(key);
        }
        FreeItems(items);
        return static_cast<int>(TOutcome::Ok);
    });
    if (r == TSecretResult::Ok) keys = *found;
    return r;
}

} // namespace ravelo
