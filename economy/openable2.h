#pragma once
// `Openable2`: the chapter lock whose purchase is kept under "TheMurderer".

#include "economy/chapter_purchase.h"

namespace dusk::game {

class Openable2 : public ChapterPurchase {
public:
    Openable2() : ChapterPurchase("TheMurderer") {}
};

}  // namespace dusk::game
