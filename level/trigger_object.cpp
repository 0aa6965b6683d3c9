#include "level/trigger_object.h"

#include "platform/core/game_object.h"
#include "platform/core/transform.h"
#include "platform/core/type_builder.h"
#include "platform/physics/collider.h"
#include "platform/ui/graphic.h"

platform::EventChannel<> TriggerObject::OnCarAttach;
platform::EventChannel<> TriggerObject::OnParkRefinery;
platform::EventChannel<> TriggerObject::OnOilRefinery;

void TriggerObject::start() {}
void TriggerObject::onEnable() {}
void TriggerObject::onTriggerEnter(platform::Collider&) {}
void TriggerObject::onTriggerStay(platform::Collider&) {}
void TriggerObject::onTriggerExit(platform::Collider&) {}
void TriggerObject::onCollisionEnter(const platform::Collision&) {}
void TriggerObject::ChangeCamera() {}
void TriggerObject::ChangeToFly() {}
void TriggerObject::ChangeToGround() {}
void TriggerObject::OffWings() {}
void TriggerObject::OffCamera() {}
void TriggerObject::OffCoinEffect() {}
void TriggerObject::OffFlyCoinEffect() {}
void TriggerObject::OffLapObject() {}
void TriggerObject::OffAllSoubnds() {}
void TriggerObject::failcheck() {}

void TriggerObject::describe(platform::TypeBuilder<TriggerObject>& t) {
    t.field("coinEffect", &TriggerObject::coinEffect)
        .field("flycarBody", &TriggerObject::flycarBody)
        .field("chassieBody", &TriggerObject::chassieBody)
        .field("trailerBody", &TriggerObject::trailerBody)
        .field("wings", &TriggerObject::wings)
        .field("arrow", &TriggerObject::arrow)
        .field("lightbody", &TriggerObject::lightbody)
        .field("flyCoinEffect", &TriggerObject::flyCoinEffect)
        .field("ObjectToFly", &TriggerObject::ObjectToFly)
        .field("chassieJoint", &TriggerObject::chassieJoint)
        .field("truckKnob", &TriggerObject::truckKnob)
        .field("secondTrailer", &TriggerObject::secondTrailer)
        .field("water", &TriggerObject::water)
        .field("CheckpointEffect", &TriggerObject::CheckpointEffect)
        .field("positionOfTrailer", &TriggerObject::positionOfTrailer)
        .field("isTrailer", &TriggerObject::isTrailer)
        .field("counter", &TriggerObject::counter)
        .field("attachFiller", &TriggerObject::attachFiller)
        .field("lapobject", &TriggerObject::lapobject)
        .field("IsOnce", &TriggerObject::IsOnce)
        .op("ChangeCamera", &TriggerObject::ChangeCamera)
        .op("ChangeToFly", &TriggerObject::ChangeToFly)
        .op("ChangeToGround", &TriggerObject::ChangeToGround)
        .op("OffWings", &TriggerObject::OffWings)
        .op("OffCamera", &TriggerObject::OffCamera)
        .op("OffCoinEffect", &TriggerObject::OffCoinEffect)
        .op("OffFlyCoinEffect", &TriggerObject::OffFlyCoinEffect)
        .op("OffLapObject", &TriggerObject::OffLapObject)
        .op("OffAllSoubnds", &TriggerObject::OffAllSoubnds)
        .op("failcheck", &TriggerObject::failcheck);
}
