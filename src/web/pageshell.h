#pragma once

// The page around the windows, as the program finds it: the tab's title,
// the site's offer to be kept for playing offline, and, in test builds, what
// the page's address asks of the program.

#include <string>

namespace rimo::web {

// Titles the tab after the program's script: its file name without its
// extension, which is the program's title (the boxes' too). In a test build,
// takes the test fault the address asks for first.
std::string titlePage();

// Served over the network, the site keeps itself for playing offline, once
// the page has loaded; opened from a file it needs no keeping.
void offerForOfflinePlay() noexcept;

} // namespace rimo::web
