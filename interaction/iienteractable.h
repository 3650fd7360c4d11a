#pragma once
// `IIEnteractable`: something the look ray of `Pickup` offers to take. The
// operation is run by an on-screen button; code only asks whether an object
// has a script that implements it.

namespace dusk::game {

class IIEnteractable {
public:
    virtual ~IIEnteractable() = default;
    virtual void Interact() = 0;
};

}  // namespace dusk::game
