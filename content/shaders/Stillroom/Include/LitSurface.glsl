// A lit surface: (_Color x _BaseColor x _MainTex) under the point lights and the scene's ambient
// intensity, plus _EmissionColor. Written opaque, or with the albedo's alpha where the including shader
// defines LIT_BLENDED first.
uniform vec4 _Color = vec4(1.0);
uniform vec4 _BaseColor = vec4(1.0);
uniform vec4 _EmissionColor = vec4(0.0, 0.0, 0.0, 1.0);
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
//! include Stillroom/Include/LitVertex

#ifdef VERTEX
out vec2 v_uv;
void main() {
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = stillroomLitVertex();
}
#else
in vec2 v_uv;
out vec4 fragColor;
void main() {
    vec4 albedo = _Color * _BaseColor * texture(_MainTex, v_uv);
    vec3 n = normalize(gl_FrontFacing ? v_normal : -v_normal);
#ifdef LIT_BLENDED
    fragColor = vec4(albedo.rgb * stillroomLighting(v_world, n) + _EmissionColor.rgb, albedo.a);
#else
    fragColor = vec4(albedo.rgb * stillroomLighting(v_world, n) + _EmissionColor.rgb, 1.0);
#endif
}
#endif
