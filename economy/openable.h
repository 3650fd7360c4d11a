#pragma once
// `Openable`: the chapter lock whose purchase is kept under "free".

#include "economy/chapter_purchase.h"

namespace dusk::game {

class Openable : public ChapterPurchase {
public:
    Openable() : ChapterPurchase("free") {}
};

}  // namespace dusk::game
