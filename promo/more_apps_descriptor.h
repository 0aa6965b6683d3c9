#pragma once
// MoreAppsDescriptor: the more-apps page's descriptor; the same data and reader as the panels'.

#include <utility>

#include "promo/cross_promo_descriptor.h"

class MoreAppsDescriptor : public CrossPromoDescriptor {
public:
    MoreAppsDescriptor() = default;
    explicit MoreAppsDescriptor(CrossPromoDescriptor d) : CrossPromoDescriptor(std::move(d)) {}
};
