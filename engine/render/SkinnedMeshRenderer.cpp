#include "engine/render/SkinnedMeshRenderer.h"

#include "engine/core/Transform.h"

const std::vector<Mat4>& SkinnedMeshRenderer::boneMatrices() {
    Mesh* m = mesh.get();
    if (!m || !m->skinned()) {
        matrices_.clear();
        mappedMesh_ = nullptr;
        return matrices_;
    }
    if (!lookedUp_ || !animator_) {
        animator_ = getComponentInParent<Animator>();
        lookedUp_ = true;
    }
    const AnimatorGraph* graph = animator_ ? &animator_->graph() : nullptr;
    const AnimatorController* controller = graph ? graph->controller() : nullptr;
    if (m != mappedMesh_ || controller != mappedController_) {
        mappedMesh_ = m;
        mappedController_ = controller;
        bones_.assign(m->skinJoints.size(), -1);
        if (controller)
            for (size_t i = 0; i < bones_.size(); ++i)
                bones_[i] = controller->skeleton.find(m->skinJoints[i]);
        matrices_.assign(m->skinJoints.size(), Mat4(1.0f));
    }
    const std::vector<Mat4>* globals = graph ? &graph->globals() : nullptr;
    const Mat4 toRenderer =
        animator_ ? transform().worldToLocalMatrix() * animator_->transform().localToWorldMatrix()
                  : Mat4(1.0f);
    for (size_t i = 0; i < bones_.size(); ++i) {
        const int b = bones_[i];
        matrices_[i] = globals && b >= 0 && static_cast<size_t>(b) < globals->size()
                           ? toRenderer * (*globals)[static_cast<size_t>(b)] * m->inverseBindMatrices[i]
                           : Mat4(1.0f);
    }
    return matrices_;
}
