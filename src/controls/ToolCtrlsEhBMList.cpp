// TBMListEh: the list of record bookmarks in the dataset's bookmark order.
#include "controls/ToolCtrlsEh.h"

#include "controls/QuickSortEh.h"
#include "controls/VoDorVCL.h"
#include "platform/core/Exceptions.h"
#include "platform/data/DataSet.h"
#include "platform/data/DatabaseError.h"

#include <algorithm>
#include <cassert>

TBMListEh::TBMListEh() = default;

TBMListEh::~TBMListEh() = default;

void TBMListEh::RaiseListError(const String& Message) { throw Exception(Message); }

void TBMListEh::ListError(const String& Message)
{
    RaiseListError(Message);
    // A descendant that returned instead of raising still must not go on.
    throw Exception(Message);
}

void TBMListEh::StringsChanged() { ForgetSearch(); }

// Const but writes the cache, which marks it as lookup state only. An FCacheIndex of -1 means no
// search is remembered.
void TBMListEh::ForgetSearch() const
{
    FCacheBookmark.clear();
    FCacheIndex = -1;
}

// Runs after every edit of FItems, so FindBookmark never answers from a search made on the old
// list.
void TBMListEh::Changed()
{
    // One entry or none is in any order.
    if (FItems.size() < 2)
        FInBookmarkOrder = true;
    StringsChanged();
}

void TBMListEh::InsertAt(int Index, const TBookmark& Bookmark)
{
    // An Index equal to ItemCount is allowed and appends.
    if (Index < 0 || Index > ItemCount())
        ListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    FItems.insert(FItems.begin() + Index, Bookmark);
    Changed();
}

void TBMListEh::DeleteAt(int Index)
{
    if (Index < 0 || Index >= ItemCount())
        ListError(QStringLiteral("List index out of bounds (%1)").arg(Index));
    FItems.erase(FItems.begin() + Index);
    Changed();
}

// Re-sorts first if the dataset's order changed, so Index counts in the current order. at() throws
// std::out_of_range past the end.
const TBookmark& TBMListEh::BookmarkAt(int Index) const
{
    FollowBookmarkOrder();
    return FItems.at(static_cast<std::size_t>(Index));
}

void TBMListEh::AppendBookmark(const TBookmark& Bookmark)
{
    FItems.push_back(Bookmark);
    Changed();
}

int TBMListEh::CompareItems(const TBookmark& A, const TBookmark& B)
{
    const TDataSet* DataSet = GetDataSet();
    if (DataSet == nullptr)
        ListError(DBConsts::SDataSetClosed);
    return CompareBookmarkStrings(DataSet, A, B);
}

bool TBMListEh::FindBookmark(const TBookmark& Bookmark, int& Index)
{
    FollowBookmarkOrder();
    // A cache hit requires the same bookmark and no edit since that search.
    if (FCacheIndex >= 0 && Bookmark == FCacheBookmark) {
        Index = FCacheIndex;
        return FCacheFound;
    }
    bool Found = false;
    int L = 0;
    // A lower-bound binary search: on a match it keeps looking left, so L ends at the first equal
    // entry or the insertion point. Items [A,C,E], seeking D: I=1 gives C<D, so L=2; I=2 gives
    // E>D, so H=1; the loop stops with L=2, before E.
    if (FInBookmarkOrder) {
        int H = ItemCount() - 1;
        while (L <= H) {
            const int I = (L + H) / 2;
            const int Cmp = CompareItems(FItems[static_cast<std::size_t>(I)], Bookmark);
            if (Cmp < 0) {
                L = I + 1;
            } else {
                H = I - 1;
                if (Cmp == 0) {
                    Found = true;
                    L = I;
                }
            }
        }
    } else {
        // Bookmarks are canonical: one record, one byte string.
        const auto It = std::find(FItems.begin(), FItems.end(), Bookmark);
        Found = It != FItems.end();
        // When nothing is found, L is ItemCount.
        L = static_cast<int>(It - FItems.begin());
    }
    AssertOrderAround(L);
    FCacheBookmark = Bookmark;
    FCacheIndex = L;
    FCacheFound = Found;
    Index = L;
    return Found;
}

int TBMListEh::IndexOfBookmark(const TBookmark& Bookmark)
{
    int Index = -1;
    return FindBookmark(Bookmark, Index) ? Index : -1;
}

TBookmark TBMListEh::CurrentBookmark()
{
    const TDataSet* DataSet = GetDataSet();
    if (!FLinkActive || DataSet == nullptr)
        ListError(DBConsts::SDataSetClosed);
    return DataSet->Bookmark();
}

bool TBMListEh::IsCurrentRowSelected()
{
    const TBookmark Bookmark = CurrentBookmark();
    int Index = -1;
    // An empty bookmark, meaning no current record, answers false without searching.
    return !Bookmark.isEmpty() && FindBookmark(Bookmark, Index);
}

void TBMListEh::SetCurrentRowSelected(bool Value)
{
    const TBookmark Bookmark = CurrentBookmark();
    if (Bookmark.isEmpty())
        return;
    // Inserting needs the binary search's insertion point, so a custom-sorted list is first put
    // back in bookmark order. Deselecting finds its index by linear search in either order.
    if (Value && !FInBookmarkOrder)
        RestoreBookmarkOrder();
    int Index = -1;
    // A match between Found and Value means the row is already as wanted. Otherwise Index is the
    // insertion point or the entry to remove.
    if (FindBookmark(Bookmark, Index) == Value)
        return;
    if (Value) {
        InsertAt(Index, Bookmark);
        AssertOrderAround(Index);
    } else {
        DeleteAt(Index);
    }
}

void TBMListEh::AssertOrderAround([[maybe_unused]] int Index)
{
#ifndef NDEBUG
    // The binary search is right only while every entry sorts before the next.
    if (!FInBookmarkOrder || GetDataSet() == nullptr)
        return;
    const auto inOrder = [this](int I) {
        return I < 0 || I + 1 >= ItemCount() ||
               CompareItems(FItems[static_cast<std::size_t>(I)], FItems[static_cast<std::size_t>(I + 1)]) < 0;
    };
    assert(inOrder(Index - 1) && inOrder(Index));
#endif
}

void TBMListEh::RestoreBookmarkOrder()
{
    FInBookmarkOrder = true;
    // Discarding the remembered counter makes FollowBookmarkOrder sort now that FInBookmarkOrder
    // is set.
    FBookmarkOrder = -1;
    FollowBookmarkOrder();
    Changed();
}

void TBMListEh::FollowBookmarkOrder() const
{
    const TDataSet* DataSet = GetDataSet();
    // An unchanged dataset counter means the list is still in the dataset's order.
    if (DataSet == nullptr || DataSet->BookmarkOrderChanges() == FBookmarkOrder)
        return;
    // The same records listed anew: no change of the selection to signal.
    if (FInBookmarkOrder && ItemCount() > 1) {
        std::stable_sort(FItems.begin(), FItems.end(), [DataSet](const TBookmark& A, const TBookmark& B) {
            return CompareBookmarkStrings(DataSet, A, B) < 0;
        });
        ForgetSearch();
    }
    // A custom-sorted list is not re-sorted, but the counter is still recorded.
    FBookmarkOrder = DataSet->BookmarkOrderChanges();
}

void TBMListEh::SetLinkActive(bool Value)
{
    // Clears and signals even when Value is unchanged.
    RemoveAll();
    SelectionChanged();
    FLinkActive = Value;
}

void TBMListEh::RemoveAll()
{
    if (FItems.empty())
        return;
    FItems.clear();
    Changed();
    SelectionChanged();
    InvalidateView();
}

void TBMListEh::SortWith(const TBMListSortCompareEh& Compare)
{
    if (ItemCount() <= 1)
        return;
    // Cleared before sorting, so every search after a custom sort is linear. A throw still calls
    // Changed, because swaps may already have happened.
    FInBookmarkOrder = false;
    try {
        QuickSortEh(
            0, ItemCount() - 1, [&](int I, int P) { return Compare(this, I, P); },
            [this](int I, int J) { std::swap(FItems[static_cast<std::size_t>(I)], FItems[static_cast<std::size_t>(J)]); });
    } catch (...) {
        Changed();
        throw;
    }
    Changed();
}

void TBMListEh::DeleteListedRecords()
{
    TDataSet* DataSet = GetDataSet();
    if (DataSet == nullptr || !DataSet->Active())
        ListError(DBConsts::SDataSetClosed);
    // Deletes run with controls disabled; EnableControls runs on both the normal and the throwing
    // path.
    DataSet->DisableControls();
    try {
        // From the last entry, so the indexes still to come stay valid.
        for (int I = ItemCount() - 1; I >= 0; --I) {
            const TBookmark Bookmark = FItems[static_cast<std::size_t>(I)];
            // A record deleted elsewhere since it was listed must not take another one with it.
            if (DataSet->BookmarkValid(Bookmark)) {
                DataSet->SetBookmark(Bookmark);
                DataSet->Delete();
            }
            // The entry is removed whether or not its record still existed.
            DeleteAt(I);
        }
    } catch (...) {
        DataSet->EnableControls();
        throw;
    }
    DataSet->EnableControls();
    SelectionChanged();
}
