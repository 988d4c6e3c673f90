#pragma once

#include "engine/assets/TypeBuilder.h"
#include "engine/core/Component.h"

// The opacity of a panel and everything drawn under it.
class CanvasGroup : public Component {
public:
    float alpha = 1.0f;

    static void describe(TypeBuilder<CanvasGroup>& t) { t.field("alpha", &CanvasGroup::alpha); }
};
