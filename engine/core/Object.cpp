/*
 * Creates the shared lifeline with the object and nulls it in the destructor, which makes Refs
 * read null.
 */
#include "engine/core/Object.h"

namespace engine {

Object::Object() : id_(0), lifeline_(std::make_shared<Lifeline>(Lifeline{this})) {}

Object::~Object() { lifeline_->object = nullptr; }

}  // namespace engine
