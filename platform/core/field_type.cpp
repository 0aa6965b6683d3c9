/*
 * Turns a field type into readable text: fixed words for built-in kinds, the registry's name for
 * types identified by cpp, and recursion through element for lists.
 */
#include "platform/core/field_type.h"

#include "platform/core/type_registry.h"

namespace platform {

std::string FieldType::describe() const {
    switch (kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vec2: return "vector2";
        case FieldKind::Vec3: return "vector3";
        case FieldKind::Vec4: return "vector4";
        case FieldKind::Quat: return "rotation";
        case FieldKind::Color: return "colour";
        case FieldKind::Enum:
        case FieldKind::ObjectRef:
        case FieldKind::Record: return registry().nameOf(cpp);
        case FieldKind::List:
            // A maxItems of 0 adds nothing. An int list limited to 4 reads "list of at most 4
            // int", and a missing element type prints "?".
            return "list of " + (maxItems ? "at most " + std::to_string(maxItems) + " " : std::string()) +
                   (element ? element->describe() : std::string("?"));
        case FieldKind::Callbacks: return "bindings";
        case FieldKind::Any: return "value";
    }
    return "?";
}

}  // namespace platform
