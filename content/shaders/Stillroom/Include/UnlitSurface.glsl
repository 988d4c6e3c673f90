// An unlit surface: _Color times _MainTex. Written opaque, or with its alpha where the including shader
// defines UNLIT_BLENDED first.
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;

#ifdef VERTEX
out vec2 v_uv;
void main() {
    v_uv = a_uv * _MainTex_ST.xy + _MainTex_ST.zw;
    gl_Position = u_proj * u_view * u_model * vec4(a_position, 1.0);
}
#else
in vec2 v_uv;
out vec4 fragColor;
void main() {
#ifdef UNLIT_BLENDED
    fragColor = _Color * texture(_MainTex, v_uv);
#else
    fragColor = vec4((_Color * texture(_MainTex, v_uv)).rgb, 1.0);
#endif
}
#endif
