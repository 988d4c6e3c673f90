// The particle field's points, one per record of "particles", drawn for the eye being drawn from the
// run's per-eye arrays (_VRStereoMatrixP, _VRStereoMatrixV, _VRStereoEyePos, _VRStereoRight, _VRStereoUp;
// before any stereo frame has published them, the view's own matrices) as soft round sprites facing the
// eye, added to the picture. Each record's size lies between _SizeMin and _SizeMax by its random value
// (_SizeDistribution favours small ones, _SizeContrast spreads them); the edge softens with size
// (_SmoothWithSize, _SizeToSmoothExpMul, _SizeSmoothOffset); records fade out as they age.
//! blend additive
//! cull off
//! geometry on
uniform sampler2D _MainTex;
uniform float _SizeMin = 0.005;
uniform float _SizeMax = 0.02;
uniform float _SizeContrast = 0.0;
uniform float _SizeDistribution = 0.0;
uniform float _SmoothWithSize = 0.0;
uniform float _SizeToSmoothExpMul = 0.0;
uniform float _SizeSmoothOffset = 0.0;
uniform mat4 _LocalToWorldMatrix;
uniform mat4 _VRStereoMatrixP[2];
uniform mat4 _VRStereoMatrixV[2];
uniform vec4 _VRStereoEyePos[2];
uniform vec4 _VRStereoRight[2];
uniform vec4 _VRStereoUp[2];
uniform int u_eyeIndex;

#ifdef VERTEX
layout(std430) readonly buffer particles {
    float records[];
};
out vec4 g_color;
out float g_size;
out float g_smooth;
void main() {
    uint base = uint(gl_VertexID) * 17u;
    vec3 position = vec3(records[base], records[base + 1u], records[base + 2u]);
    float pick = records[base + 11u];
    vec4 color = vec4(records[base + 12u], records[base + 13u], records[base + 14u], records[base + 15u]);
    float age = records[base + 16u];
    // Small sizes are the more common the higher _SizeDistribution; _SizeContrast pushes them apart.
    float t = pow(pick, 1.0 + 4.0 * _SizeDistribution);
    t = clamp(mix(t, smoothstep(0.0, 1.0, t), _SizeContrast), 0.0, 1.0);
    g_size = mix(_SizeMin, _SizeMax, t);
    g_smooth = clamp(_SizeSmoothOffset + _SmoothWithSize * (1.0 - exp(-g_size * _SizeToSmoothExpMul * 50.0)),
                     0.05, 1.0);
    float fade = smoothstep(0.0, 0.15, age);
    g_color = vec4(color.rgb, color.a * fade);
    gl_Position = _LocalToWorldMatrix * vec4(position, 1.0);
}
#endif

#ifdef GEOMETRY
layout(points) in;
layout(triangle_strip, max_vertices = 4) out;
in vec4 g_color[];
in float g_size[];
in float g_smooth[];
out vec2 v_uv;
out vec4 v_color;
out float v_smooth;
void main() {
    int eye = clamp(u_eyeIndex, 0, 1);
    bool published = _VRStereoEyePos[eye].w > 0.5;
    mat4 view = published ? _VRStereoMatrixV[eye] : u_view;
    mat4 proj = published ? _VRStereoMatrixP[eye] : u_proj;
    vec3 right = published ? _VRStereoRight[eye].xyz : vec3(u_view[0][0], u_view[1][0], u_view[2][0]);
    vec3 up = published ? _VRStereoUp[eye].xyz : vec3(u_view[0][1], u_view[1][1], u_view[2][1]);
    vec3 centre = gl_in[0].gl_Position.xyz;
    float half_size = g_size[0] * 0.5;
    for (int i = 0; i < 4; ++i) {
        vec2 corner = vec2(i & 1, i >> 1);
        vec3 world = centre + (right * (corner.x * 2.0 - 1.0) + up * (corner.y * 2.0 - 1.0)) * half_size;
        v_uv = corner;
        v_color = g_color[0];
        v_smooth = g_smooth[0];
        gl_Position = proj * view * vec4(world, 1.0);
        EmitVertex();
    }
    EndPrimitive();
}
#endif

#ifdef FRAGMENT
in vec2 v_uv;
in vec4 v_color;
in float v_smooth;
out vec4 fragColor;
void main() {
    float r = length(v_uv * 2.0 - 1.0);
    float edge = 1.0 - smoothstep(1.0 - v_smooth, 1.0, r);
    // A bright core in a soft halo.
    float glow = edge * (0.35 + 0.65 * exp(-r * r * 6.0));
    vec4 c = v_color * texture(_MainTex, v_uv);
    fragColor = vec4(c.rgb * c.a * glow, 1.0);
}
#endif
