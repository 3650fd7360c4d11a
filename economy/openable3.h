#pragma once
// `Openable3`: the chapter lock whose purchase is kept under "TheEnd".

#include "economy/chapter_purchase.h"

namespace dusk::game {

class Openable3 : public ChapterPurchase {
public:
    Openable3() : ChapterPurchase("TheEnd") {}
};

}  // namespace dusk::game
