#pragma once
// What a class names in its `describe` member, which lists its fields and operations for the
// type registry. Including this keeps the registry's templates out of the class's header.

namespace platform {

template <class T>
class TypeBuilder;
template <class R>
class RecordBuilder;

}  // namespace platform
