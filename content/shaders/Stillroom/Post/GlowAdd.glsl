// The glow's last step: the blurred bright parts _MainTex added onto the picture, times _Intensity.
//! blend additive
uniform sampler2D _MainTex;
uniform float _Intensity = 1.0;

//! include Stillroom/Include/FullScreen

#ifndef VERTEX
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(_MainTex, v_uv).rgb * _Intensity, 1.0);
}
#endif
