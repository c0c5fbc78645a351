/*
 * Sorts pointers, not copies, so the layout array keeps its own order and must outlive the result.
 */
#include "readingorder.h"

#include <algorithm>

namespace rimo::web::pagegen {

using rimo::ControlLayout;

std::vector<const ControlLayout *> readingOrder(std::span<const ControlLayout> controls)
{
    std::vector<const ControlLayout *> order;
    for (const ControlLayout &control : controls)
        order.push_back(&control);
    const auto middle = [](const ControlLayout *c) { return c->rect.top + c->rect.height / 2; };
    std::sort(order.begin(), order.end(), [&](const ControlLayout *a, const ControlLayout *b) {
        // Either middle inside the other's height is enough: a label at top 10, height 13 (middle
        // 16) joins a field at top 8, height 21.
        const bool sameRow = (middle(a) >= b->rect.top && middle(a) < b->rect.top + b->rect.height)
            || (middle(b) >= a->rect.top && middle(b) < a->rect.top + a->rect.height);
        if (sameRow)
            return a->rect.left < b->rect.left;
        return middle(a) < middle(b);
    });
    return order;
}

} // namespace rimo::web::pagegen
