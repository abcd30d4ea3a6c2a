/*
 * Loads a list in pages, with requests numbered by ticket. A call that fetches marks its request
 * as out through begin, awaits the answer, and lets finish decide whether it still counts before
 * the paging state moves on.
 */
#include "kit/paged_loader.h"

PagedLoader::PagedLoader(int pageSize, ReloadOffset rule) : m_state(std::make_shared<State>(State{pageSize, rule})) { }

int PagedLoader::begin(State &state)
{
    state.inFlight = true;
    return ++state.ticket;
}

bool PagedLoader::finish(State &state, int ticket)
{
    // An outdated answer leaves inFlight alone, since the flag now belongs to the newer request.
    if (ticket != state.ticket)
        return false;
    state.inFlight = false;
    return true;
}

// The coroutines below hold their own reference to the state and never touch the loader after
// an await: the list that owns the loader may be gone by then.

QCoro::Task<std::optional<QJsonArray>> PagedLoader::nextPage(Fetch fetch)
{
    const std::shared_ptr<State> state = m_state;
    if (!state->more || state->inFlight)
        co_return std::nullopt;
    const int ticket = begin(*state);
    const QJsonArray page = co_await fetch(state->offset, state->pageSize);
    // finish has to come first, so that an empty page also clears inFlight.
    if (!finish(*state, ticket) || page.isEmpty())
        co_return std::nullopt;
    // A short page counts in full: with a page size of 20, pages of 20 and 7 give 40, which reload
    // then uses as its limit.
    state->offset += state->pageSize;
    state->more = page.size() >= state->pageSize;
    co_return page;
}

QCoro::Task<std::optional<QJsonArray>> PagedLoader::firstPage(Fetch fetch)
{
    const std::shared_ptr<State> state = m_state;
    const int ticket = begin(*state);
    const QJsonArray page = co_await fetch(0, state->pageSize);
    if (!finish(*state, ticket))
        co_return std::nullopt;
    // With 7 entries received and a page size of 20, OnePage continues at 20 and Received at 7.
    state->offset = state->rule == ReloadOffset::OnePage ? state->pageSize : int(page.size());
    state->more = true;
    co_return page;
}

QCoro::Task<std::optional<QJsonArray>> PagedLoader::reload(Fetch fetch)
{
    const std::shared_ptr<State> state = m_state;
    const int limit = state->offset < 1 ? state->pageSize : state->offset;
    const int ticket = begin(*state);
    const QJsonArray all = co_await fetch(0, limit);
    if (!finish(*state, ticket) || all.isEmpty())
        co_return std::nullopt;
    co_return all;
}
