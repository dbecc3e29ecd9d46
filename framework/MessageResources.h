/* Included by a component's resource script before its message list: each KV_MESSAGE line
   becomes two string-table entries, the French text at N and the English one at N + 10000. */
#ifndef KV_MESSAGE
#define KV_MESSAGE(id, french, english) id, french id + 10000, english
#endif
