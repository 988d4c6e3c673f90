// Particles as soft round sprites facing the eye, added to the picture: each particle's colour times
// _Color, fading in at birth and out at death; _Softness widens the soft edge.
//! blend additive
//! cull off
//! include Stillroom/Include/ParticleSprite
