// The glow's first step: the parts of the picture _MainTex brighter than _Threshold, drawn at a smaller
// size (the post-processing of a camera that asks for it).
uniform sampler2D _MainTex;
uniform float _Threshold = 0.6;

//! include Stillroom/Include/FullScreen

#ifndef VERTEX
out vec4 fragColor;
void main() {
    vec3 c = texture(_MainTex, v_uv).rgb;
    float brightness = max(c.r, max(c.g, c.b));
    float keep = max(brightness - _Threshold, 0.0) / max(1.0 - _Threshold, 1e-3);
    fragColor = vec4(c * keep, 1.0);
}
#endif
