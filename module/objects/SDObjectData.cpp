// Object factory. No object type is registered yet: every entry is skipped until the types arrive.
#include "objects/SDObjectData.h"

#include "objects/SDObject.h"

eng::Ptr<SDObject> SDObjectData::getSDObject(const char* /*name*/, const char* /*param*/,
                                             eng::Vec2 /*position*/) {
    return nullptr;
}
