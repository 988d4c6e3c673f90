// The glow's last step: the blurred bright parts _MainTex added onto the picture, times _Intensity.
//! blend additive
uniform sampler2D _MainTex;
uniform float _Intensity = 1.0;

#ifdef VERTEX
out vec2 v_uv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
#else
in vec2 v_uv;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(_MainTex, v_uv).rgb * _Intensity, 1.0);
}
#endif
