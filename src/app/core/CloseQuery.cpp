/*
 * Lists the indices of the modified pages, last page first, for the close query, and builds its
 * question from the page's tab caption.
 */
#include "app/core/CloseQuery.h"

#include "app/core/Pages.h"

namespace kelu {

std::vector<int> PagesToAsk(const TWindowSnapshot& window) {
  std::vector<int> pages;
  // Counting down gives the last-to-first order, and an empty page list gives an empty result.
  for (int i = static_cast<int>(window.pages.size()) - 1; i >= 0; --i) {
    if (window.pages[static_cast<std::size_t>(i)].modified) pages.push_back(i);
  }
  return pages;
}

std::string SaveQuestion(std::string_view openFileName) {
  return "「" + PageCaption(openFileName) + "」を保存しますか？";
}

}  // namespace kelu
