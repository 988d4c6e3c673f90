// The vertex stage of the post-processing passes: one triangle over the whole picture, with v_uv from
// (0, 0) at its bottom left to (1, 1) at its top right.
#ifdef VERTEX
out vec2 v_uv;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    v_uv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
#else
in vec2 v_uv;
#endif
