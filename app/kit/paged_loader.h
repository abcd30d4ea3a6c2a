#pragma once

#include <QCoroTask>
#include <QJsonArray>
#include <functional>
#include <memory>
#include <optional>

// The paging of a long list the server hands out a page at a time: the offset of the next
// page, whether more may come, and one request at a time. A reload (a new search, or every row
// loaded so far fetched again) takes over: an answer to a request started before it is dropped,
// since it belongs to a list no longer shown.
//
// Each call answers what the list should show, or nothing when it should show no change. The
// state lives apart from the loader, so a list closed while a request is out is safe: the
// answer then only lands in the state the request holds.
class PagedLoader
{
public:
    // Where the next page starts after a reload of the first page: one page size on, or after
    // the entries the server actually sent.
    enum class ReloadOffset { OnePage, Received };
    // Sends one list request for `limit` entries from `offset`.
    using Fetch = std::function<QCoro::Task<QJsonArray>(int offset, int limit)>;

    PagedLoader(int pageSize, ReloadOffset rule);

    // The next page, to append: nothing at the end of the list, while another request is out,
    // when a reload took over meanwhile, or for an empty answer. A short page ends the list.
    QCoro::Task<std::optional<QJsonArray>> nextPage(Fetch fetch);
    // The first page again (a new search), to replace the list with, even when it is empty.
    QCoro::Task<std::optional<QJsonArray>> firstPage(Fetch fetch);
    // Every entry loaded so far, fetched in one request, to replace the list with; nothing for
    // an empty answer (the list stays as it is).
    QCoro::Task<std::optional<QJsonArray>> reload(Fetch fetch);

    bool canLoadMore() const { return m_state->more && !m_state->inFlight; }
    // A short page came: the list has no more.
    bool atEnd() const { return !m_state->more; }
    int offset() const { return m_state->offset; }
    int pageSize() const { return m_state->pageSize; }

private:
    struct State
    {
        int pageSize;
        ReloadOffset rule;
        int offset = 0;
        bool more = true;
        bool inFlight = false;
        int ticket = 0; // the latest request; an answer to an older one is dropped
    };
    static int begin(State &state);
    static bool finish(State &state, int ticket);

    std::shared_ptr<State> m_state;
};
