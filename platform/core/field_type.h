#pragma once
// FieldType: what a registered field or operation parameter holds, as the scene loader and the
// scenario runner see it.

#include <cstddef>
#include <memory>
#include <string>
#include <typeindex>

namespace platform {

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Vec4,
    Quat,
    Color,
    Enum,       // cpp: the enum type (names in the registry)
    ObjectRef,  // cpp: GameObject, Transform, a component type or an asset type
    List,       // element: the element type
    Record,     // cpp: a registered plain struct
    Callbacks,  // a list of bindings (target, operation, optional argument)
    Any,        // any value, passed through unchanged
};

struct FieldType {
    FieldType(FieldKind k = FieldKind::Any, std::type_index t = typeid(void)) : kind(k), cpp(t) {}

    FieldKind kind = FieldKind::Any;
    std::type_index cpp = typeid(void);
    std::shared_ptr<const FieldType> element;
    size_t maxItems = 0;  // List: the most items it takes; 0 for any number

    // "int", "list of GameObject", "Enviroment", ...
    std::string describe() const;
};

}  // namespace platform
