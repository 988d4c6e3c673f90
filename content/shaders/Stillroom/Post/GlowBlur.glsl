// The glow's blur: nine taps of a Gaussian along _Direction (a step in texture coordinates).
uniform sampler2D _MainTex;
uniform vec2 _Direction = vec2(0.0);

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
    const float w[5] = float[](0.227027, 0.1945946, 0.1216216, 0.054054, 0.016216);
    vec3 c = texture(_MainTex, v_uv).rgb * w[0];
    for (int i = 1; i < 5; ++i) {
        c += texture(_MainTex, v_uv + _Direction * float(i)).rgb * w[i];
        c += texture(_MainTex, v_uv - _Direction * float(i)).rgb * w[i];
    }
    fragColor = vec4(c, 1.0);
}
#endif
