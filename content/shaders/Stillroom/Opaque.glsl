// Unlit, opaque: _Color times _MainTex, written with depth.
//! include Stillroom/Include/UnlitSurface
