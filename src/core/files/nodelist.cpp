#include "files/nodelist.h"

#include "files/stringcsv.h"

#include <algorithm>
#include <set>

namespace ravelo {

int TNodeList::IndexOf(const TNodeInfo* site) const {
    for (std::size_t i = 0; i < FItems.size(); ++i)
        if (FItems[i].get() == site) return static_cast<int>(i);
    return -1;
}

std::string TNodeList::Line(const TNodeInfo& site, bool withPassword) const {
    TStringCSV items;
    items.AddHexId(site.SiteId, 'N');
    items.AddInteger(site.ParentId);
    items.Add(site.SiteName);
    items.Add(site.SiteUrl);
    items.Add(site.LoginName);
    items.Add(withPassword ? site.Password : std::string());
    items.Add(site.MailAddress);
    return items.CommaText();
}

std::string TNodeList::SiteLine(std::size_t index) const {
    return Line(*Items(index), true);
}

std::string TNodeList::FileLine(std::size_t index) const {
    return Line(*Items(index), false);
}

TNodeInfo* TNodeList::FindSite(int32_t id) const {
    if (id < 0) return nullptr;
    for (const auto& site : FItems)
        if (site->SiteId == id) return site.get();
    return nullptr;
}

int32_t TNodeList::NewSiteId() const {
    std::set<int32_t> used;
    for (const auto& site : FItems) used.insert(site->SiteId);
    int32_t id = FirstSiteId;
    while (used.count(id)) ++id;
    return id;
}

TNodeInfo* TNodeList::NewSite(int32_t parentId, const std::string& name) {
    TNodeInfo site;
    site.SiteId = NewSiteId();
    site.ParentId = parentId;
    site.SiteName = name;
    return Items(AddSiteRecord(site));
}

std::size_t TNodeList::AddSiteRecord(const TNodeInfo& site) {
    FItems.push_back(std::make_unique<TNodeInfo>(site));
    if (OnChanged) OnChanged(site.SiteId);
    return FItems.size() - 1;
}

std::size_t TNodeList::AddSiteLine(const std::string& line) {
    // The commas make missing items read as empty.
    const TStringCSV items(line + ",,,,,,,,,,,");
    TNodeInfo site;
    site.SiteId = items.FieldId(0);
    site.ParentId = items.FieldId(1);
    site.SiteName = items.FieldText(2);
    site.SiteUrl = items.FieldText(3);
    site.LoginName = items.FieldText(4);
    site.Password = items.FieldText(5);
    site.MailAddress = items.FieldText(6);
    const std::size_t index = AddSiteRecord(site);
    TNodeInfo& added = *Items(index);
    if (added.Password.empty() && OnFetchPassword) added.Password = OnFetchPassword(added);
    return index;
}

void TNodeList::SortSites() {
    std::stable_sort(FItems.begin(), FItems.end(), [](const auto& a, const auto& b) {
        if (a->ParentId != b->ParentId) return a->ParentId < b->ParentId;
        return a->SiteId < b->SiteId;
    });
}

void TNodeList::DeleteSiteTree(TNodeInfo* site) {
    if (IndexOf(site) < 0) return;
    // Children before their parent. A hand-made file can make a site its own ancestor; each
    // record is visited once, so such a loop ends.
    std::vector<TNodeInfo*> order;
    std::set<const TNodeInfo*> seen;
    std::function<void(TNodeInfo*)> collect = [&](TNodeInfo* node) {
        seen.insert(node);
        for (const auto& child : FItems)
            if (child->ParentId == node->SiteId && !seen.count(child.get())) collect(child.get());
        order.push_back(node);
    };
    collect(site);
    for (TNodeInfo* node : order) {
        if (OnSiteDeleted) OnSiteDeleted(node->SiteId);
        FItems.erase(FItems.begin() + IndexOf(node));
    }
}

void TNodeList::Clear() {
    FItems.clear();
    if (OnChanged) OnChanged(0);
}

} // namespace ravelo
