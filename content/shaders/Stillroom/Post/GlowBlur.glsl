// The glow's blur: nine taps of a Gaussian along _Direction (a step in texture coordinates).
uniform sampler2D _MainTex;
uniform vec2 _Direction = vec2(0.0);

//! include Stillroom/Include/FullScreen

#ifndef VERTEX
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
