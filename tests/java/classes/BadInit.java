public class BadInit {
    static {
        if (System.getProperty("java.version") != null) {
            throw new IllegalStateException("thrown by BadInit's static initialiser");
        }
    }

    public static void main(String[] args) {
        System.out.println("BadInit ran");
    }
}
