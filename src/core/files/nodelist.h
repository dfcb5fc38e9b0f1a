#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ravelo {

// A site of the catalogue: a puzzle publisher or web site with its address and login data.
// Strings are CP932.
struct TNodeInfo {
    int32_t ParentId = 0; // 0 for a top-level site
    int32_t SiteId = 0;
    std::string SiteName;
    std::string SiteUrl;
    std::string LoginName;
    std::string Password; // kept in the secret store, never in the catalogue file
    std::string MailAddress;
};

// The catalogue's sites, in the order they were added (until SortSites). Owns the records;
// a record's address stays the same while it is in the list, so the window can bind list
// entries to it.
class TNodeList {
public:
    // Ids the program hands out start here.
    static constexpr int32_t FirstSiteId = 256;

    // After a site was added (its id) and after the list was emptied (0).
    std::function<void(int32_t id)> OnChanged;
    // For each site, just before it is removed by DeleteSiteTree.
    std::function<void(int32_t siteId)> OnSiteDeleted;
    // Asked by AddSiteLine for a site whose line holds no password, once the site is in the
    // list: the kept password, or the empty text.
    std::function<std::string(const TNodeInfo& site)> OnFetchPassword;

    std::size_t Count() const { return FItems.size(); }
    TNodeInfo* Items(std::size_t index) const { return FItems.at(index).get(); }
    // Position of the record in the list, or -1.
    int IndexOf(const TNodeInfo* site) const;

    std::string SiteNameAt(std::size_t index) const { return Items(index)->SiteName; }
    // The comma text of the site's seven items, with the password in item 5 (for the site
    // dialog, never for the file).
    std::string SiteLine(std::size_t index) const;
    // The site's line as the catalogue file holds it: the password field empty.
    std::string FileLine(std::size_t index) const;

    // The first site with the id; none for a negative id or no match.
    TNodeInfo* FindSite(int32_t id) const;
    // The smallest id from FirstSiteId upward that no site has.
    int32_t NewSiteId() const;
    // Adds a site with a new id, the parent and the name, all other texts empty.
    TNodeInfo* NewSite(int32_t parentId, const std::string& name);
    // Appends a copy, then OnChanged(its id).
    std::size_t AddSiteRecord(const TNodeInfo& site);
    // Parses a site line of the catalogue file and adds it. A line whose password field holds
    // a password (an old catalogue) keeps it; otherwise OnFetchPassword supplies it. Throws
    // TNotIntegerError when the site id does not convert.
    std::size_t AddSiteLine(const std::string& line);
    // By ParentId, then SiteId, ascending.
    void SortSites();
    // Deletes the site and every site below it, the lowest first.
    void DeleteSiteTree(TNodeInfo* site);
    // Frees every site, then OnChanged(0).
    void Clear();

private:
    std::string Line(const TNodeInfo& site, bool withPassword) const;

    std::vector<std::unique_ptr<TNodeInfo>> FItems;
};

} // namespace ravelo
