#pragma once
// `Openable1`: the chapter lock whose purchase is kept under "SaveNeighborHouse".

#include "economy/chapter_purchase.h"

namespace dusk::game {

class Openable1 : public ChapterPurchase {
public:
    Openable1() : ChapterPurchase("SaveNeighborHouse") {}
};

}  // namespace dusk::game
