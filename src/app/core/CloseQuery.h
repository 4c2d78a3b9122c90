// The close query: which pages to ask about, in which order, and the
// question.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/core/PageState.h"

namespace kelu {

// The modified pages, from the last to the first.
std::vector<int> PagesToAsk(const TWindowSnapshot& window);

// "「name」を保存しますか？" with the file name without directory and
// extension.
std::string SaveQuestion(std::string_view openFileName);

}  // namespace kelu
