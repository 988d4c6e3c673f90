// Lit surface: (_Color x _BaseColor x _MainTex) under the point lights and the scene's ambient
// intensity, plus _EmissionColor. Opaque while the colour's alpha is 1.
//! include Stillroom/Include/LitSurface
