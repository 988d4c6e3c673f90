// The ceiling around the portal: _Color times _MainTex, with a hole cut where the mask shows. The mask's
// coordinates are the surface's u mapped to u x _MaskScale.xy + _MaskOffset.xy; outside 0..1 there is no
// hole. With a _Mask texture the hole is where its alpha is below one half; without one it is the disc
// inscribed in the mask's square.
uniform vec4 _Color = vec4(1.0);
uniform vec4 _MaskScale = vec4(1.0, 1.0, 0.0, 0.0);
uniform vec4 _MaskOffset = vec4(0.0);
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _Mask;
uniform int u_has_Mask;
//! include Stillroom/Include/LitVertex

#ifdef VERTEX
out vec2 v_uv;
out vec2 v_mask;
void main() {
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    v_mask = a_uv * _MaskScale.xy + _MaskOffset.xy;
    gl_Position = stillroomLitVertex();
}
#else
in vec2 v_uv;
in vec2 v_mask;
out vec4 fragColor;
void main() {
    bool inside = all(greaterThanEqual(v_mask, vec2(0.0))) && all(lessThanEqual(v_mask, vec2(1.0)));
    bool hole = inside && (u_has_Mask == 1 ? texture(_Mask, v_mask).a < 0.5 : length(v_mask - 0.5) < 0.5);
    if (hole) discard;
    vec3 n = normalize(gl_FrontFacing ? v_normal : -v_normal);
    vec4 c = _Color * texture(_MainTex, v_uv);
    fragColor = vec4(c.rgb * stillroomLighting(v_world, n), 1.0);
}
#endif
